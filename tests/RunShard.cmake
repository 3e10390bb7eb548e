# Runs one shard of the unit tests in a shuffled order and, when it fails, prints the command that runs the same
# tests in the same order again.
#   TESTS   the gh_tests executable
#   SHARD   this shard's index, from 0 (GoogleTest's own note counts from 1)
#   SHARDS  the number of shards
# The seed is GTEST_RANDOM_SEED from the environment when set (to replay an order), otherwise a new one.
if(NOT "$ENV{GTEST_RANDOM_SEED}" STREQUAL "" AND NOT "$ENV{GTEST_RANDOM_SEED}" STREQUAL "0")
  set(seed "$ENV{GTEST_RANDOM_SEED}")
else()
  # GoogleTest takes seeds 1..99999; shards started in the same microsecond still get different ones.
  string(TIMESTAMP now "%S%f")
  string(REGEX REPLACE "^0+([0-9])" "\\1" now "${now}")
  math(EXPR seed "(${now} + ${SHARD} * 7919) % 99999 + 1")
endif()

set(ENV{GTEST_TOTAL_SHARDS} ${SHARDS})
set(ENV{GTEST_SHARD_INDEX} ${SHARD})
execute_process(COMMAND "${TESTS}" --gtest_shuffle --gtest_random_seed=${seed} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "unit tests: shard index ${SHARD} of ${SHARDS} failed (${code}) with seed ${seed}; the same tests "
                      "in the same order again:\n  GTEST_TOTAL_SHARDS=${SHARDS} GTEST_SHARD_INDEX=${SHARD} ${TESTS} "
                      "--gtest_shuffle --gtest_random_seed=${seed}")
endif()
