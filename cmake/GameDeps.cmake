# Third-party libraries, all from Debian 12 packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3.11 REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ships no CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIB ${lib} REQUIRED)
endforeach()
add_library(game_recast INTERFACE)
target_include_directories(game_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(game_recast INTERFACE
  ${RECAST_DetourCrowd_LIB} ${RECAST_DetourTileCache_LIB} ${RECAST_Detour_LIB} ${RECAST_Recast_LIB})

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(game_glm INTERFACE)
target_include_directories(game_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(game_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

pkg_check_modules(GEOS IMPORTED_TARGET geos)
if(NOT GEOS_FOUND)
  find_library(GEOS_C_LIB geos_c REQUIRED)
  find_path(GEOS_INCLUDE_DIR geos_c.h REQUIRED)
endif()

if(GAME_WINDOWED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
endif()
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# stb: Debian's libstb ships the implementations; never define *_IMPLEMENTATION.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIB stb REQUIRED)
add_library(game_stb INTERFACE)
target_include_directories(game_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(game_stb INTERFACE ${STB_LIB})
