# libFuzzer targets (clang, -DTESK_FUZZ=ON). The libraries are already built
# with coverage and the sanitizers (top-level CMakeLists.txt); a target adds
# libFuzzer's main and a short bounded CTest run labelled "fuzz" from its
# checked-in seeds, with new finds going to a scratch folder in the build tree.
#
#   tesk_fuzz_target(<target> SOURCE <file> LIBS <libs...> CORPUS <seed folder>
#                    TEST <test name> [ARGS <libFuzzer flags...>] [ENV <NAME=VALUE...>])
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TESK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

function(tesk_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS;TEST" "LIBS;ARGS;ENV" ${ARGN})
  add_executable(${name} ${F_SOURCE})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME ${F_TEST}
           COMMAND ${CMAKE_COMMAND} -E env ${F_ENV} $<TARGET_FILE:${name}> ${F_ARGS} ${scratch} ${F_CORPUS})
  set_tests_properties(${F_TEST} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
