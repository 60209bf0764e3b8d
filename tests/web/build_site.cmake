# Configures (once) and builds the web site with Debian's emscripten:
# emcmake cmake into BINARY, then cmake --build. Debian's emscripten needs
# its node-acorn, found through NODE_PATH; its frozen cache stays in use
# (EM_CACHE unset).
set(ENV{NODE_PATH} /usr/share/nodejs)
unset(ENV{EM_CACHE})
if(NOT EXISTS ${BINARY}/CMakeCache.txt)
  execute_process(
    COMMAND emcmake ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=MinSizeRel
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the web build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j6 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the web site failed")
endif()
