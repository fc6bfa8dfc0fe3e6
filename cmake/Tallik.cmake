# Helpers shared by every component's CMakeLists.txt.

# Warnings for our own code only.
function(tk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wsuggest-override)
endfunction()

# tk_library(NAME <target> [DIRS <dir>...] [RECURSE <dir>...] [OMIT <file>...] [FILES <file>...]
#            INCLUDE <dir> DEPS <targets>...)
# One static library from every .cpp directly in DIRS and below RECURSE dirs, less the OMIT files,
# plus the FILES named one by one. Each OMIT file must be one of those found, so a rename shows up
# at configure time. A library depends only on targets defined before it (components in building
# order), so libraries form no cycle: a DEPS name that is no target yet stops the configure.
function(tk_library)
  cmake_parse_arguments(A "" "NAME;INCLUDE" "DIRS;RECURSE;OMIT;FILES;DEPS" ${ARGN})
  foreach(d ${A_DEPS})
    # Imported targets, generator expressions, paths and the system's libraries pass.
    if(NOT TARGET ${d} AND NOT d MATCHES "::|^\\$<|/|^(dl|rt|m|pthread)$")
      message(FATAL_ERROR "tk_library(${A_NAME}): DEPS ${d} is not a target defined before it")
    endif()
  endforeach()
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
    set_property(GLOBAL APPEND PROPERTY TK_LIBRARIES ${A_NAME})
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

# tk_tests(DIR <tests-dir> PREFIX <prefix> DEPS <targets>... [ALONE <subfolder-regex>...])
# Every subfolder of DIR is one CTest test <prefix>_<sub>_tests; a subfolder whose name ends in
# "Integration" is labelled integration, one ending in "UI" ui, others unit. The subfolders' sources
# build into one GoogleTest program <prefix>_tests, and each test runs it with --tk_group=<subfolder>
# (common/testsupport/TestMain.cpp), which runs only the tests written there, in a process of its
# own as before. A subfolder keeps a program of its own, named as its test, when its name matches
# an ALONE regex (end-to-end runs with their own layout), its sources define main() or add a
# global GoogleTest environment (which would reach every folder of a shared program), or it names a
# test suite that a folder in the shared program names too with another fixture.
# A subfolder may name its own libraries in a file DEPS (one target per line); the shared program
# links all of them. Each source is compiled with its own subfolder first on the include path.
# tk_test_target(<test> <var>) gives the program that holds a test's sources.
function(tk_tests)
  cmake_parse_arguments(A "" "DIR;PREFIX" "DEPS;ALONE" ${ARGN})
  set(sanitized FALSE)
  if(TK_FUZZ_TESTS AND A_PREFIX IN_LIST TK_FUZZ_TEST_PREFIXES)
    set(sanitized TRUE)
  endif()
  if(NOT (TK_BUILD_TESTS OR sanitized) OR NOT EXISTS ${A_DIR})
    return()
  endif()
  # Qt's test library puts the test's build and source folders on its compile lines; no test looks
  # files up by them, and with them no other checkout could reuse the compiled test objects.
  if(TARGET Qt6::Test)
    get_target_property(qt_test_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER qt_test_defs EXCLUDE REGEX "^QT_TESTCASE_")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_defs}")
  endif()
  if(NOT TARGET tk_test_main)
    add_library(tk_test_main STATIC ${PROJECT_SOURCE_DIR}/common/testsupport/TestMain.cpp)
    target_link_libraries(tk_test_main PUBLIC GTest::gtest)
    tk_warnings(tk_test_main)
  endif()
  set(shared ${A_PREFIX}_tests)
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
    set(deps ${A_DEPS})
    if(EXISTS ${sub}/DEPS)
      file(STRINGS ${sub}/DEPS deps)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sub}/DEPS)
    endif()
    set(test ${A_PREFIX}_${name}_tests)
    set(alone FALSE)
    foreach(re ${A_ALONE})
      if(name MATCHES "^${re}$")
        set(alone TRUE)
      endif()
    endforeach()
    # GoogleTest wants one fixture class per suite: a folder naming a suite that a folder already in
    # the shared program names too, either of them with a fixture, keeps a program of its own.
    set(suites)
    foreach(src ${srcs})
      file(STRINGS ${src} lines REGEX
        "AddGlobalTestEnvironment|^int main\\(|^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*[A-Za-z0-9_]+")
      foreach(line ${lines})
        if(line MATCHES "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*([A-Za-z0-9_]+)")
          set(suite ${CMAKE_MATCH_2})
          set(fixture 0)
          if(NOT CMAKE_MATCH_1 STREQUAL "TEST")
            set(fixture 1)
          endif()
          list(APPEND suites "${suite}:${fixture}")
          if(DEFINED tk_suite_${suite} AND (fixture OR tk_suite_${suite}))
            set(alone TRUE)
          endif()
        else()
          set(alone TRUE)
        endif()
      endforeach()
    endforeach()
    if(alone)
      set(exe ${test})
      add_executable(${exe} ${srcs})
      target_link_libraries(${exe} PRIVATE GTest::gtest_main)
      target_include_directories(${exe} PRIVATE ${sub})
      set(args)
    else()
      foreach(entry ${suites})
        string(REPLACE ":" ";" entry ${entry})
        list(GET entry 0 suite)
        list(GET entry 1 fixture)
        if(NOT tk_suite_${suite})
          set(tk_suite_${suite} ${fixture})
        endif()
      endforeach()
      set(exe ${shared})
      if(NOT TARGET ${exe})
        add_executable(${exe})
        target_link_libraries(${exe} PRIVATE tk_test_main)
      endif()
      target_sources(${exe} PRIVATE ${srcs})
      set_source_files_properties(${srcs} PROPERTIES INCLUDE_DIRECTORIES ${sub})
      file(RELATIVE_PATH group ${PROJECT_SOURCE_DIR} ${sub})
      set(args --tk_group=${group})
    endif()
    target_link_libraries(${exe} PRIVATE ${deps} common_testsupport GTest::gtest GTest::gmock)
    target_include_directories(${exe} PRIVATE ${A_DIR})
    tk_warnings(${exe})
    set(label unit)
    if(name MATCHES "Integration$")
      set(label integration)
    elseif(name MATCHES "UI$")
      set(label ui)
    endif()
    add_test(NAME ${test} COMMAND ${exe} --gtest_brief=1 ${args})
    set_tests_properties(${test} PROPERTIES LABELS ${label} TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    set_property(GLOBAL PROPERTY TK_TEST_TARGET_${test} ${exe})
    # In a fuzz build: target sanitized_tests builds every such program.
    if(sanitized AND NOT TK_BUILD_TESTS)
      if(NOT TARGET sanitized_tests)
        add_custom_target(sanitized_tests)
      endif()
      add_dependencies(sanitized_tests ${exe})
    endif()
  endforeach()
endfunction()

function(tk_test_target test var)
  get_property(exe GLOBAL PROPERTY TK_TEST_TARGET_${test})
  set(${var} ${exe} PARENT_SCOPE)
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

# tk_layers(FILE <file> COMPONENTS <dir>...): writes for cmake/CheckLayers.cmake the components in
# building order (a folder inside a component may follow it as a layer above the rest) and every
# include folder in the source tree that a target of theirs uses.
function(tk_layers)
  cmake_parse_arguments(A "" "FILE" "COMPONENTS" ${ARGN})
  set(dirs)
  foreach(c ${A_COMPONENTS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${c}/CMakeLists.txt)
      list(APPEND dirs ${PROJECT_SOURCE_DIR}/${c})
    endif()
  endforeach()
  set(roots)
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(subs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      set(props INTERFACE_INCLUDE_DIRECTORIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props INCLUDE_DIRECTORIES)
      endif()
      foreach(p ${props})
        get_target_property(incs ${t} ${p})
        foreach(i ${incs})
          string(FIND "${i}" "${PROJECT_SOURCE_DIR}/" at)
          if(at EQUAL 0 AND NOT i MATCHES "\\$<")
            file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${i})
            list(APPEND roots ${rel})
          endif()
        endforeach()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES roots)
  list(SORT roots)
  file(WRITE ${A_FILE}.new "set(COMPONENTS ${A_COMPONENTS})\nset(ROOTS ${roots})\n")
  file(COPY_FILE ${A_FILE}.new ${A_FILE} ONLY_IF_DIFFERENT)
endfunction()

# tk_layer_check(LAYERS <file> COMPONENTS <dir>... [SOURCE_DIR <dir>]): the build step
# layers_check, which runs cmake/CheckLayers.cmake with the file tk_layers wrote whenever a file of
# the components changes. Every library tk_library made waits for it, so an include into a later
# component fails the build before anything compiles.
function(tk_layer_check)
  cmake_parse_arguments(A "" "LAYERS;SOURCE_DIR" "COMPONENTS" ${ARGN})
  if(NOT A_SOURCE_DIR)
    set(A_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  endif()
  set(globs)
  foreach(c ${A_COMPONENTS})
    foreach(ext h hpp cpp inc)
      list(APPEND globs ${A_SOURCE_DIR}/${c}/*.${ext})
    endforeach()
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${globs})
  set(check ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayers.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/layers_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${A_SOURCE_DIR} -DLAYERS=${A_LAYERS} -P ${check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${A_LAYERS} ${check}
    COMMENT "Checking that no component includes a later one" VERBATIM)
  add_custom_target(layers_check ALL DEPENDS ${stamp})
  get_property(libs GLOBAL PROPERTY TK_LIBRARIES)
  foreach(l ${libs})
    add_dependencies(${l} layers_check)
  endforeach()
endfunction()

# tk_qt_pch(<target>...): precompiles, for each Qt Widgets target named, the Qt and standard
# headers most of its files include (and GoogleTest's for a test program). With ccache, GCC reads
# the header through -fpch-preprocess and the launcher's sloppiness lets the cache take it.
# Not in fuzz builds, which build few of these files.
function(tk_qt_pch)
  if(TK_BUILD_FUZZ)
    return()
  endif()
  foreach(t ${ARGN})
    if(NOT TARGET ${t})
      continue()
    endif()
    target_precompile_headers(${t} PRIVATE
      <QHBoxLayout> <QLabel> <QMouseEvent> <QPainter> <QPainterPath> <QPointer> <QString> <QVBoxLayout> <QWidget>
      <algorithm> <cmath> <functional> <map> <memory> <optional> <string> <vector>)
    get_target_property(libs ${t} LINK_LIBRARIES)
    if("GTest::gtest" IN_LIST libs)
      target_precompile_headers(${t} PRIVATE <gtest/gtest.h> <QTest>)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${t} PRIVATE -fpch-preprocess)
    endif()
  endforeach()
endfunction()
