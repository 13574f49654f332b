# Precompiled headers: the standard and library headers most units include (pch/Common.h;
# pch/Tests.h adds GoogleTest for the test programs) are parsed once per build instead of once
# per unit. Each header is compiled by a small object library of its own and every C++ target
# of the tree reuses it, so the build compiles two headers, not one per target (the test one
# with the test programs' own optimisation flag, TURNSTRIKE_TEST_OPTIMIZE). A unit whose
# flags differ from the owner's (optimisation level, NDEBUG, PIC) gets a -Winvalid-pch warning
# and parses the headers itself: slower, never wrong. ccache still hits with the sloppiness set
# in the top-level CMakeLists.txt.
option(TURNSTRIKE_PCH "Precompiled headers for the common library headers" ON)

function(ts_pch_owner name header)
  add_library(${name} OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/Owner.cpp)
  # A definition the owner has must be there, the same, in every unit that reuses the header,
  # or the compiler refuses it; so the owner links only header libraries that define nothing
  # (fmt, whose definitions come with spdlog's target, is left out).
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/${header})
endfunction()

# ts_apply_pch(<dir>): every C++ library and program declared in the folder and below reuses one
# of the two headers; targets with optimisation flags of their own keep parsing.
function(ts_apply_pch)
  if(NOT TURNSTRIKE_PCH)
    return()
  endif()
  set(common nlohmann_json::nlohmann_json glm::glm)
  ts_pch_owner(ts_pch_common Common.h ${common})
  if(TARGET GTest::gtest)
    ts_pch_owner(ts_pch_tests Tests.h ${common} GTest::gtest GTest::gmock)
    target_compile_options(ts_pch_tests PRIVATE ${TURNSTRIKE_TEST_OPTIMIZE})
  endif()
  set(dirs ${ARGN})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR t MATCHES "^ts_pch_")
        continue()
      endif()
      get_target_property(sources ${t} SOURCES)
      if(NOT sources MATCHES "\\.(cpp|cc)(;|$)")
        continue()
      endif()
      # Test programs (ts_test) share the test header, made with their optimisation flag.
      get_target_property(test_program ${t} TS_TEST_PROGRAM)
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(TARGET ts_pch_tests AND test_program)
        target_precompile_headers(${t} REUSE_FROM ts_pch_tests)
      elseif(NOT options MATCHES "(^|;)-O")
        target_precompile_headers(${t} REUSE_FROM ts_pch_common)
      endif()
    endforeach()
  endwhile()
endfunction()
