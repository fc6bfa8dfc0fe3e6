# Helpers shared by every component's CMakeLists.txt.

# Warnings for our own code only.
function(tk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wsuggest-override)
endfunction()

# tk_library(NAME <target> [DIRS <dir>...] [RECURSE <dir>...] [OMIT <file>...] [FILES <file>...]
#            INCLUDE <dir> DEPS <targets>...)
# One static library from every .cpp directly in DIRS and below RECURSE dirs, less the OMIT files,
# plus the FILES named one by one. Each OMIT file must be one of those found, so a rename shows up
# at configure time. Static libraries may depend on each other in a cycle.
function(tk_library)
  cmake_parse_arguments(A "" "NAME;INCLUDE" "DIRS;RECURSE;OMIT;FILES;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(d ${A_RECURSE})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(f ${A_OMIT})
    list(FIND srcs ${f} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "tk_library(${A_NAME}): OMIT ${f} is not among its sources")
    endif()
    list(REMOVE_AT srcs ${at})
  endforeach()
  list(APPEND srcs ${A_FILES})
  if(srcs)
    add_library(${A_NAME} STATIC ${srcs})
    target_include_directories(${A_NAME} PUBLIC ${A_INCLUDE})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
    tk_warnings(${A_NAME})
  else()
    # Nothing written yet: an interface target keeps the dependents linking.
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${A_INCLUDE})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS})
  endif()
endfunction()

# tk_tests(DIR <tests-dir> DEPS <targets>...)
# Every subfolder of DIR becomes one GoogleTest executable <component>_<sub>_tests; a subfolder
# whose name ends in "Integration" is labelled integration, one ending in "UI" ui, others unit.
function(tk_tests)
  cmake_parse_arguments(A "" "DIR;PREFIX" "DEPS" ${ARGN})
  if(NOT TK_BUILD_TESTS OR NOT EXISTS ${A_DIR})
    return()
  endif()
  file(GLOB subs LIST_DIRECTORIES true ${A_DIR}/*)
  foreach(sub ${subs})
    if(NOT IS_DIRECTORY ${sub})
      continue()
    endif()
    get_filename_component(name ${sub} NAME)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${sub}/*.cpp)
    if(NOT srcs)
      continue()
    endif()
    # A subfolder may name its own libraries in a file DEPS (one target per line).
    set(deps ${A_DEPS})
    if(EXISTS ${sub}/DEPS)
      file(STRINGS ${sub}/DEPS deps)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sub}/DEPS)
    endif()
    set(exe ${A_PREFIX}_${name}_tests)
    add_executable(${exe} ${srcs})
    target_link_libraries(${exe} PRIVATE ${deps} common_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${exe} PRIVATE ${sub} ${A_DIR})
    target_compile_definitions(${exe} PRIVATE
      TK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TK_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata"
      TK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    tk_warnings(${exe})
    set(label unit)
    if(name MATCHES "Integration$")
      set(label integration)
    elseif(name MATCHES "UI$")
      set(label ui)
    endif()
    add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# tk_test_layout(<target> <dir> <module> <comment>): a folder holding tallik, its crash handler and
# <module> as data/libapp.so and the UI assets in data/assets, for tests that run the real program
# with that UI module.
function(tk_test_layout target dir module comment)
  tk_ui_assets_into(${dir} assets)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/data
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tallik> ${dir}/tallik
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:crashpad_handler> ${dir}/crashpad_handler
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}> ${dir}/data/libapp.so
    DEPENDS tallik ${module} crashpad_handler ${assets}
    COMMENT "${comment}")
endfunction()
