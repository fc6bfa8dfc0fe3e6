# The call sounds (assets/tool/CallSounds.h): tallik_sounds makes them into <build>/sounds/, which
# tk_ui_assets_into copies to data/assets/sounds.
# Plain C++, so fuzz builds (without the Qt asset tool) have them too.
set(TK_SOUNDS_OUT ${PROJECT_BINARY_DIR}/sounds)
set(TK_SOUNDS_STAMP ${PROJECT_BINARY_DIR}/sounds.stamp)
add_executable(tallik_call_sounds ${PROJECT_SOURCE_DIR}/assets/tool/CallSounds.cpp)
tk_warnings(tallik_call_sounds)
add_custom_command(OUTPUT ${TK_SOUNDS_STAMP}
  COMMAND tallik_call_sounds ${TK_SOUNDS_OUT} ${TK_SOUNDS_STAMP}
  DEPENDS tallik_call_sounds ${PROJECT_SOURCE_DIR}/assets/tool/CallSounds.h
  COMMENT "Making the call sounds")
add_custom_target(tallik_sounds DEPENDS ${TK_SOUNDS_STAMP})
