// Names each instance of a parameterised test after its row, so that a
// failure and a test listing say which row it was: rows of a table carry a
// `name`, or a `rowName` where `name` is a field of the data, (a C string or
// std::string) that is a valid test name.
//
//   INSTANTIATE_TEST_SUITE_P(Rows, SomeTest, testing::ValuesIn(rows), testsupport::RowName());
#pragma once

#include <gtest/gtest.h>
#include <string>

namespace testsupport {

struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        if constexpr (requires { info.param.rowName; }) {
            return std::string(info.param.rowName);
        } else {
            return std::string(info.param.name);
        }
    }
};

} // namespace testsupport
