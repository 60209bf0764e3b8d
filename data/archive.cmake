# Read by cpack before it installs the project into its staging folder.
#
# It builds what the install takes (CPACK_LETTERSUM_INSTALLED_TARGETS: the
# program with its help library, the icons and the metainfo), with a job per
# processor, and nothing else: the install itself depends on no target
# (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY), so the tests and benchmarks of a
# build folder that has them are not built for the archive.
#
# Then the install steps make the release archive's form of the desktop
# entry, which does not know where the archive is unpacked
# (data/install-links.cmake.in), and leave out the warning about folders the
# users cannot write.
set(ENV{LETTERSUM_ARCHIVE} 1)

# A source archive (CPackSourceConfig.cmake) installs no project and builds
# nothing.
if(CPACK_INSTALL_CMAKE_PROJECTS)
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  if(NOT jobs)
    # nproc counts the processors this process may use (taskset, cgroups);
    # the host's count is the fallback.
    execute_process(COMMAND nproc OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE nproc_result ERROR_QUIET)
    if(NOT nproc_result EQUAL 0 OR NOT jobs MATCHES "^[0-9]+$")
      cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${build_dir} --parallel ${jobs}
            --target ${CPACK_LETTERSUM_INSTALLED_TARGETS}
    RESULT_VARIABLE build_result)
  if(NOT build_result EQUAL 0)
    message(FATAL_ERROR "Building ${CPACK_LETTERSUM_INSTALLED_TARGETS} in ${build_dir} failed")
  endif()
endif()
