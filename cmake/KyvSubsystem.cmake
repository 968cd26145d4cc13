# Test sources share the heavy gtest and Qt headers: compiled a few to a unit,
# a test binary builds in about half the time. A test file's own helpers then
# share a unit with other test files: give them names of their own.
# In the sanitizer build a test binary's own sources compile unoptimised: the
# assertion macros take the optimiser two and a half times as long as the
# code they check, and the time a test runs is spent in the libraries, which
# stay at -O1. They are not instrumented either: the code under test is the
# libraries', which are, and instrumenting the assertion macros made a test
# source three to four times as slow to compile. The binary still links the
# sanitizers' run-time, so every library access is checked as before.
function(kyv_test_target target)
  if(KYV_SANITIZE AND NOT KYV_FULL_DEBUG_INFO)
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=all)
    # Nor do they count edges for the fuzzer (clang's sanitizer tree).
    if(KYV_SANITIZE_FUZZ)
      target_compile_options(${target} PRIVATE -fno-sanitize-coverage=inline-8bit-counters,pc-table)
    endif()
  endif()
  if(KYV_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KYV_UNITY_BATCH})
    # Included into a batch, a test file counts as a header, and each fixture
    # in an anonymous namespace would be reported.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# ctest -j starts the test binaries with the highest cost first; with the
# longest ones first, its lanes end close together. Seconds of a run on two
# cores (once ctest has timed a run of its own, its record takes over).
set(kyv_test_costs notes=900 builders=380 engine=370 textwin=270 translation=180 shell=155 installer=150
                   compiler=120 langtools=100)

# One folder = one subsystem. Its top-level sources form the library <name>
# (QtCore only), ui/ forms <name>_ui (widgets), tests/ forms the single test
# binary <name>_tests. Sources are picked up by glob so that adding a unit
# means adding its two files and nothing else.
#
#   kyv_subsystem(NAME core DEPS platform UI_DEPS platform_ui)
function(kyv_subsystem)
  cmake_parse_arguments(S "" "NAME" "DEPS;UI_DEPS;TEST_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})

  file(GLOB lib_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(lib_sources)
    add_library(${S_NAME} STATIC ${lib_sources})
    set(scope PUBLIC)
  else()
    add_library(${S_NAME} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${S_NAME} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${S_NAME} ${scope} Qt6::Core ${S_DEPS})

  file(GLOB ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  if(ui_sources)
    add_library(${S_NAME}_ui STATIC ${ui_sources})
    target_link_libraries(${S_NAME}_ui PUBLIC ${S_NAME} Qt6::Widgets ${S_UI_DEPS})
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.h)
  if(test_sources)
    add_executable(${S_NAME}_tests ${test_sources})
    kyv_test_target(${S_NAME}_tests)
    set(test_libs ${S_NAME})
    if(ui_sources)
      list(APPEND test_libs ${S_NAME}_ui)
    endif()
    target_link_libraries(${S_NAME}_tests PRIVATE ${test_libs} kyv_testmain ${S_TEST_DEPS})
    add_test(NAME ${S_NAME} COMMAND ${S_NAME}_tests --gtest_brief=1)
    set_tests_properties(${S_NAME} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KYV_SOURCE_DIR=${CMAKE_SOURCE_DIR};KYV_BINARY_DIR=${CMAKE_BINARY_DIR};XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache"
      TIMEOUT 1800)
    foreach(cost ${kyv_test_costs})
      if(cost MATCHES "^${S_NAME}=(.*)$")
        set_tests_properties(${S_NAME} PROPERTIES COST ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
endfunction()

# A module of the program's own, loaded at run time from kyv's folder
# (apps/kyv): NAME is built from the source ENTRY over CODE, a static library
# of position-independent code; a copy goes beside the calling subsystem's
# binaries, whose tests load it from their own folder.
function(kyv_program_module name code entry)
  add_library(${name} MODULE ${entry})
  target_link_libraries(${name} PRIVATE ${code})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                           LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/apps/kyv)
  if(NOT KYV_SANITIZE AND NOT KYV_FUZZ AND NOT KYV_TSAN)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${CMAKE_CURRENT_BINARY_DIR}/$<TARGET_FILE_NAME:${name}>)
endfunction()
