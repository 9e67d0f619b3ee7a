# Included by app/CMakeLists.txt: the windowed entry point replaces the one of headless builds.
if(GAME_WINDOWED)
  target_sources(game_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/windowed_game.cpp)
  target_link_libraries(game_app PRIVATE engine_render_gl engine_render_demo engine_audio_al)
endif()
