# game_library(NAME SOURCES ... [DEPS ...])
#   A static library rooted at the source tree, so includes read "platform/core/object.h".
function(game_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# game_test(NAME SOURCES ... [DEPS ...])
#   A GoogleTest program; every test case is registered with CTest by discovery.
#   Tests run from the source tree's content folder with the offscreen video driver; the test
#   preset and tools/test.sh also select the null audio driver (ALSOFT_DRIVERS=null).
function(game_test name)
  if(NOT GAME_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GAME_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# game_bench(NAME SOURCES ... [DEPS ...])
function(game_bench name)
  if(NOT GAME_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE GAME_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
endfunction()

# game_tests_per_folder(PREFIX DEPS ...)
#   In tests/<top>/CMakeLists.txt: one test program per sub-folder, test_<PREFIX>_<sub>, from
#   its *.cpp, linking DEPS. A sub-folder with a CMakeLists.txt of its own registers its
#   programs itself.
function(game_tests_per_folder prefix)
  file(GLOB subs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${subs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(sub ${dir} NAME)
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${sub})
    else()
      file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(srcs)
        game_test(test_${prefix}_${sub} SOURCES ${srcs} DEPS ${ARGN})
      endif()
    endif()
  endforeach()
endfunction()
