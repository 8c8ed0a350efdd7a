# The GoogleTest binaries' tests in CTest, each case as a test of its own, or in batches.
#
# By default each case of a binary is a CTest test (gtest_discover_tests): `ctest -R NAME`,
# `ctest --rerun-failed` and a line per case. That starts a process per case, and under the
# sanitizers a process of a large test binary costs 60-80 ms of processor time to start and to
# end (the loader's relocations, the sanitizers' set-up, the leak check at the end), more than
# most cases take to run.
#
# With QD_TEST_BATCHES set to a folder when CTest runs (scripts/test.sh does that), each binary
# is instead a few CTest tests named "LABEL batch I of N", each running every N-th case
# (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX) in one process, quietly but for the
# failures (--gtest_brief), and writing GoogleTest's report of every case to
# QD_TEST_BATCHES/LABEL-I.xml. The same cases run under the same sanitizers, a few processes
# in place of hundreds.
#
# qd_discover_tests(TARGET LABEL COST BATCHES [ENVIRONMENT VAR=VALUE...]) registers TARGET's
# cases with the CTest label LABEL and COST, in BATCHES batches when batched.
function(qd_discover_tests target label cost batches)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "ENVIRONMENT")
  # NO_PRETTY_VALUES: a case is named by its test's name generator, never by a dump of its bytes.
  set(properties LABELS ${label} COST ${cost})
  if(arg_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT ${arg_ENVIRONMENT})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})

  # gtest_discover_tests has just appended the file that CTest reads for the cases: the batches'
  # file takes its place and reads it when not batched.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(POP_BACK includes cases_file)
  set(batches_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake")
  set(environment "GTEST_TOTAL_SHARDS=${batches};GTEST_SHARD_INDEX=\${index}")
  if(arg_ENVIRONMENT)
    string(APPEND environment ";${arg_ENVIRONMENT}")
  endif()
  file(GENERATE OUTPUT "${batches_file}" CONTENT "\
if(DEFINED ENV{QD_TEST_BATCHES})
  foreach(i RANGE 1 ${batches})
    set(name \"${label} batch \${i} of ${batches}\")
    math(EXPR index \"\${i} - 1\")
    add_test(\"\${name}\" \"$<TARGET_FILE:${target}>\" --gtest_brief=1
      \"--gtest_output=xml:\$ENV{QD_TEST_BATCHES}/${label}-\${i}.xml\")
    set_tests_properties(\"\${name}\" PROPERTIES LABELS ${label} COST ${cost}
      ENVIRONMENT \"${environment}\")
  endforeach()
else()
  include(\"${cases_file}\")
endif()
")
  list(APPEND includes "${batches_file}")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
endfunction()
