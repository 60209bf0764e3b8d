# lettersum_warnings(target): the project's warning set, kept clean. With
# LETTERSUM_WERROR (CI turns it on) a warning fails the build, so that the
# set stays clean without anyone watching the build log.
option(LETTERSUM_WERROR "Treat compiler warnings as errors" OFF)

function(lettersum_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${LETTERSUM_WERROR}>:-Werror>)
endfunction()
