# lettersum_warnings(target): the project's warning set, kept clean.
function(lettersum_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
