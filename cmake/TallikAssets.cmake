# The UI module's assets: tallik_assets builds <build>/assets/ (img/, img/flags/, fonts/,
# licenses/) from assets/icons.map and the npm packages that scripts/setup.sh installs into
# assets/node_modules; tk_ui_assets_into copies that folder to <dir>/data/assets, beside the
# program and its UI module (data/libapp.so), with the call sounds (TallikSounds.cmake) in sounds/.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Svg)

set(TK_ASSETS_SRC ${PROJECT_SOURCE_DIR}/assets)
set(TK_ASSETS_OUT ${PROJECT_BINARY_DIR}/assets)
set(TK_ASSETS_STAMP ${PROJECT_BINARY_DIR}/assets.stamp)

add_executable(tallik_assets_build ${TK_ASSETS_SRC}/tool/AssetBuild.cpp)
target_link_libraries(tallik_assets_build PRIVATE Qt6::Gui Qt6::Svg)
tk_warnings(tallik_assets_build)

file(GLOB TK_ASSETS_ART CONFIGURE_DEPENDS ${TK_ASSETS_SRC}/art/*.svg)
# Without node_modules the tool fails, naming scripts/setup.sh.
add_custom_command(OUTPUT ${TK_ASSETS_STAMP}
  COMMAND tallik_assets_build ${TK_ASSETS_SRC} ${TK_ASSETS_OUT} ${TK_ASSETS_STAMP}
  DEPENDS tallik_assets_build ${TK_ASSETS_SRC}/icons.map ${TK_ASSETS_SRC}/package-lock.json ${TK_ASSETS_ART}
  COMMENT "Building the UI assets from assets/icons.map")
add_custom_target(tallik_assets DEPENDS ${TK_ASSETS_STAMP})

# tk_ui_assets_into(<dir> <stamp variable>): a rule that copies the assets to <dir>/data/assets;
# the variable names its stamp file, for a target of the calling folder to depend on.
function(tk_ui_assets_into dir var)
  set(stamp ${dir}/data/assets.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/data/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TK_ASSETS_OUT} ${dir}/data/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TK_SOUNDS_OUT} ${dir}/data/assets/sounds
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${TK_ASSETS_STAMP} tallik_assets ${TK_SOUNDS_STAMP} tallik_sounds
    COMMENT "Copying the UI assets to ${dir}/data/assets")
  set(${var} ${stamp} PARENT_SCOPE)
endfunction()

# Beside the program the build makes (once every folder is read, so tallik exists).
function(tk_ui_assets_beside_program)
  if(TARGET tallik)
    get_target_property(dir tallik BINARY_DIR)
    tk_ui_assets_into(${dir} stamp)
    add_custom_target(tallik_program_assets ALL DEPENDS ${stamp})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tk_ui_assets_beside_program)
