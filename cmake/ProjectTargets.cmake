# Shared helpers for the project's targets: warnings, sanitizers and the repo-root include path.

set(GAME_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")

function(game_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# game_library(NAME SOURCES ... DEPS ...): a static library rooted at the repo for includes.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${GAME_SOURCE_ROOT}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  game_warnings(${name})
endfunction()

# game_test(NAME SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(game_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${GAME_SOURCE_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  game_warnings(${name})
  include(GoogleTest)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${GAME_SOURCE_ROOT}"
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "GAME_SOURCE_ROOT=${GAME_SOURCE_ROOT}"
    ENVIRONMENT_MODIFICATION "GAME_BINARY_ROOT=set:${CMAKE_BINARY_DIR}")
endfunction()

# game_bench(NAME SOURCES ... DEPS ...): a benchmark executable, built by default, run on demand.
function(game_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${GAME_SOURCE_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  game_warnings(${name})
endfunction()
