# Fails when a C++ source of the project differs from what clang-format
# makes of it with the checked-in .clang-format, and names each such file
# with the line of its first difference. It changes no file: run
# `clang-format -i FILE` (version 14, as here) to mend one.
# Run: cmake -DSOURCE_DIR=<project> -DCLANG_FORMAT=<clang-format> -P cmake/CheckFormat.cmake
cmake_policy(VERSION 3.25)
set(folders bench engine fuzz pm resources shell tests)

# Other versions read the same .clang-format a little differently.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found: install clang-format-14 (Debian package) and configure again")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  message(FATAL_ERROR "${CLANG_FORMAT} is not clang-format 14: ${version}")
endif()

set(sources "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "No sources found under ${SOURCE_DIR}")
endif()

execute_process(
  COMMAND "${CLANG_FORMAT}" --dry-run --Werror "--style=file:${SOURCE_DIR}/.clang-format" ${sources}
  RESULT_VARIABLE result
  ERROR_VARIABLE complaints
  OUTPUT_QUIET)
list(LENGTH sources checked)
if(result EQUAL 0)
  message(STATUS "${checked} files formatted as .clang-format says")
  return()
endif()
# clang-format complains "<file>:<line>:<column>: error: code should be
# clang-formatted" at every place; one line a file is enough here.
string(REGEX MATCHALL "[^\n]*: error: [^\n]*" places "${complaints}")
set(faults "")
set(seen "")
foreach(place IN LISTS places)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${place}")
  if(NOT file IN_LIST seen)
    list(APPEND seen "${file}")
    file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
    string(REGEX REPLACE "^.*:([0-9]+):[0-9]+: error: .*" "\\1" line "${place}")
    string(APPEND faults "  ${where}, first at line ${line}\n")
  endif()
endforeach()
list(LENGTH seen count)
if(count EQUAL 0)
  message(FATAL_ERROR "clang-format failed (${result}):\n${complaints}")
endif()
message(FATAL_ERROR "${count} of ${checked} files are not formatted as .clang-format says "
                    "(clang-format -i FILE mends one):\n${faults}")
