# Warnings are on for our own code in every build type; third-party headers
# come in as SYSTEM. MERGELANE_WERROR makes them errors.
function(mergelane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  if(MERGELANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
