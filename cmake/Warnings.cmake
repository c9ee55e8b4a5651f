# Warnings are on for our own code in every build type; third-party headers
# come in as SYSTEM. MERGELANE_WERROR makes them errors.
function(mergelane_warnings target)
  # -Woverloaded-virtual: a member that hides a virtual of its base by name
  # (a component's own Start(...) hiding the lifecycle hook) is refused.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Woverloaded-virtual -Wno-missing-field-initializers)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s string
  # concatenation that cannot happen (a known false positive of that version)
  # at every `"text" + std::string` of a Release build. AddressSanitizer still
  # checks real overlaps at run time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(MERGELANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
