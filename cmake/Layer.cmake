# Layering is checked by the compiler: no target sees the source root. Each
# layer gets an include view, a folder in the build tree holding one link to
# that layer's own folder, and publishes it to whoever links the layer. A
# target therefore sees exactly its own folder and those of the layers it
# links: game/ (linked to engine and services) finds no "platform/sdl/...".
function(mergelane_include_view out folder)
  string(REPLACE "/" "_" key "${folder}")
  set(view "${CMAKE_BINARY_DIR}/include_views/${key}")
  get_filename_component(parent "${view}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${view}/${folder}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${view}" PARENT_SCOPE)
endfunction()

# The view a layer publishes when it keeps headers of its own in `internal/`
# at its top: a folder holding a link to every other entry of the layer's
# folder, so that its dependents find no "<layer>/internal/...". A new entry
# at the top of the layer is linked at the next configure.
function(mergelane_published_view out folder)
  string(REPLACE "/" "_" key "${folder}")
  set(view "${CMAKE_BINARY_DIR}/include_views/${key}_published")
  set(root "${view}/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(GLOB entries RELATIVE "${CMAKE_SOURCE_DIR}/${folder}" LIST_DIRECTORIES true CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${folder}/*")
  foreach(entry IN LISTS entries)
    if(NOT entry STREQUAL "internal" AND NOT IS_SYMLINK "${root}/${entry}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}/${entry}" "${root}/${entry}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${view}" PARENT_SCOPE)
endfunction()

# Lets `target` include the headers of `folder` (a path under the source root)
# without linking a layer there, as a test that builds one file of the app in.
function(mergelane_see target folder)
  mergelane_include_view(view "${folder}")
  target_include_directories(${target} PRIVATE "${view}")
endfunction()

# One static library per layer. Sources are globbed per layer folder so that
# adding a file never needs an edit of a shared list. A layer without sources
# yet is an interface library, so that its dependents already link against it.
# Headers under the layer's `internal/` are its own sources' alone (and those of
# a test that asks with mergelane_see).
function(mergelane_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  mergelane_include_view(view "${folder}")
  set(published "${view}")
  if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/internal")
    mergelane_published_view(published "${folder}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    if(NOT published STREQUAL view)
      target_include_directories(${name} PRIVATE "${view}")
    endif()
    target_include_directories(${name} PUBLIC "${published}")
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    mergelane_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${published}")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One folder of a layer compiled on its own, for layers whose folders are
# ordered too: the part sees its own folder and those of the parts it lists,
# nothing else of the layer. Its objects go into the layer's library
# (mergelane_parts_into), so that calls between parts link in any order.
function(mergelane_layer_part name folder)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH layer "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  mergelane_include_view(view "${layer}/${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${view}")
  target_link_libraries(${name} PUBLIC ${P_DEPS})
  mergelane_warnings(${name})
endfunction()

# A layer made of parts: its library holds the parts' objects and the sources
# of the layer's own folder (not its subfolders), and publishes the whole
# layer's folder to whoever links it.
function(mergelane_parts_into name)
  cmake_parse_arguments(L "" "" "PARTS;DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  mergelane_include_view(view "${folder}")
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(objects)
  foreach(part IN LISTS L_PARTS)
    list(APPEND objects "$<TARGET_OBJECTS:${part}>")
  endforeach()
  add_library(${name} STATIC ${sources} ${objects})
  target_include_directories(${name} PUBLIC "${view}")
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  mergelane_warnings(${name})
endfunction()

# One GoogleTest executable per test folder, registered with CTest. A suite
# sees the layers it links and tests/ (for shared test helpers).
function(mergelane_test_suite name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock mergelane_test_main)
  mergelane_see(${name} tests)
  target_compile_definitions(${name} PRIVATE
    MERGELANE_ASSET_DIR="${MERGELANE_ASSET_DIR}"
    MERGELANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  mergelane_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
