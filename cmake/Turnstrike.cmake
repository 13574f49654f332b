# ts_module(<target> [LIBS ...]): a static library of the .cpp files in the calling folder.
# Each engine folder declares itself with it, so folders can be added without touching others.
function(ts_module target)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)  # a folder being started: headers only for now
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY TS_GAME_LIBRARIES ${target})
endfunction()

# The test programs of the game's own code (those that link game, the app library or the
# balance model) link one shared library holding the objects of every library of the game
# instead of the static libraries: a changed game file then relinks that library, not twenty
# programs (LINK_DEPENDS_NO_SHARED). Everything else - the game itself, benchmarks, tools, the
# engine's own tests - links the static libraries as before, so a program copied elsewhere
# (a "before" build kept for a comparison) still carries its own code. Tools and helper
# programs named with ts_shared_game link the shared library too.
option(TURNSTRIKE_SHARED_TESTS "Game-level test programs link the game as one shared library" ON)
if(TURNSTRIKE_SHARED_TESTS AND TURNSTRIKE_TESTS)
  # The shared library needs position-independent objects; all units get the same flags so
  # that they share the precompiled headers. No semantic interposition keeps the code of the
  # statically linked programs as it was (calls within a unit are bound and inlined).
  add_compile_options(-fPIC -fno-semantic-interposition)
endif()

# ts_test_library(<library>...): the shared library of the listed static libraries and of
# those declared with ts_module (the engine's), made once before the test folders are read.
function(ts_test_library)
  if(NOT TURNSTRIKE_SHARED_TESTS)
    return()
  endif()
  get_property(members GLOBAL PROPERTY TS_GAME_LIBRARIES)
  list(APPEND members ${ARGN})
  set(in_tree ${members} engine)
  add_library(turnstrike_tests SHARED)
  target_include_directories(turnstrike_tests PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(m ${members})
    target_sources(turnstrike_tests PRIVATE $<TARGET_OBJECTS:${m}>)
    target_compile_definitions(turnstrike_tests INTERFACE $<TARGET_PROPERTY:${m},INTERFACE_COMPILE_DEFINITIONS>)
    get_target_property(libs ${m} LINK_LIBRARIES)
    foreach(l ${libs})
      if(l AND NOT l IN_LIST in_tree)
        target_link_libraries(turnstrike_tests PUBLIC ${l})
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY TS_TEST_LIBRARY_MEMBERS ${in_tree})
endfunction()

# ts_shared_game(<program>...): a tool or helper program (not a benchmark, not the game) that
# links the game's libraries links the test shared library in their place when there is one,
# like the game-level tests: a changed game file then relinks one library instead of each of
# them. Benchmarks stay static: their figures are measured on the code as the game links it.
function(ts_shared_game)
  set_property(GLOBAL APPEND PROPERTY TS_SHARED_GAME_PROGRAMS ${ARGN})
endfunction()
# Called once every target exists (the shared library is made after the tools are declared).
function(ts_link_shared_game)
  get_property(programs GLOBAL PROPERTY TS_SHARED_GAME_PROGRAMS)
  get_property(members GLOBAL PROPERTY TS_TEST_LIBRARY_MEMBERS)
  if(NOT TARGET turnstrike_tests)
    return()
  endif()
  foreach(p ${programs})
    if(NOT TARGET ${p})
      continue()
    endif()
    get_target_property(libs ${p} LINK_LIBRARIES)
    list(REMOVE_ITEM libs ${members})
    list(APPEND libs turnstrike_tests)
    set_target_properties(${p} PROPERTIES LINK_LIBRARIES "${libs}" LINK_DEPENDS_NO_SHARED ON)
  endforeach()
endfunction()

set(TURNSTRIKE_UNITY_TESTS 8 CACHE STRING "Test files compiled together per unit (1: each alone)")
# ts_test(<name> [LIBS ...]): a GoogleTest program from the .cpp files in the calling folder.
function(ts_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  set(libs ${T_LIBS})
  if(TARGET turnstrike_tests AND T_LIBS MATCHES "(^|;)(game|turnstrike_app|balance_model)(;|$)")
    get_property(members GLOBAL PROPERTY TS_TEST_LIBRARY_MEMBERS)
    list(REMOVE_ITEM libs ${members})
    list(APPEND libs turnstrike_tests)
    set_target_properties(test_${name} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
  endif()
  target_link_libraries(test_${name} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main)
  # The test precompiled header is made with the same flag (cmake/Precompiled.cmake).
  target_compile_options(test_${name} PRIVATE ${TURNSTRIKE_TEST_OPTIMIZE})
  set_target_properties(test_${name} PROPERTIES TS_TEST_PROGRAM ON)
  # Test files are compiled a few to a unit (they share most of their headers and helpers);
  # a file whose helpers clash with a neighbour's is marked SKIP_UNITY_BUILD_INCLUSION in its
  # folder's CMakeLists.txt.
  if(TURNSTRIKE_UNITY_TESTS GREATER 1)
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TURNSTRIKE_UNITY_TESTS})
  endif()
  target_compile_definitions(test_${name} PRIVATE
    TS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  # Listing a program's tests runs it: under qemu on a loaded machine that can take far longer
  # than CMake's 5 s default.
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()

# ts_run_needs(<program> <target>...): the program needs the targets built before it runs (a
# program it starts, generated sounds), not before it compiles. add_dependencies would hold
# back all of the program's compiles until the targets are done (the game's link, the sound
# generator's run), so under Ninja the program's link waits for a stamp made after the
# targets' files instead. The stamp is written once and left alone (the rule restats it), so
# a new build of the target does not relink the program: a changed game file relinks the game,
# not the tests that start it. A custom target names its file in the TS_OUTPUT property.
function(ts_run_needs program)
  if(NOT TARGET ${program})
    return()
  endif()
  foreach(dep ${ARGN})
    get_target_property(type ${dep} TYPE)
    if(type STREQUAL "UTILITY")
      get_target_property(file ${dep} TS_OUTPUT)
    else()
      set(file $<TARGET_FILE:${dep}>)
    endif()
    if(CMAKE_GENERATOR MATCHES "Ninja" AND file)
      set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${program}.needs-${dep})
      set(text ${CMAKE_CURRENT_BINARY_DIR}/${program}.needs-${dep}.text)
      file(WRITE ${text} "${program} runs ${dep}\n")
      add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${text} ${stamp}
        DEPENDS ${dep} ${file} VERBATIM)
      add_custom_target(${program}_needs_${dep} DEPENDS ${stamp})
      set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${stamp})
    else()
      add_dependencies(${program} ${dep})
    endif()
  endforeach()
endfunction()
