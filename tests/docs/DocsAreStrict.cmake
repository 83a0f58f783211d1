# The reference's Doxygen settings, run on one small header: a header whose
# public members are all documented passes; one with an undocumented member
# or a parameter documented under a wrong name fails the run and names the
# member. DOXYGEN, DOXYFILE (the reference's), HEADER, EXPECT ("pass", or a
# text the failure must show) and WORK_DIR are given.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/out)
file(WRITE ${WORK_DIR}/Doxyfile "@INCLUDE = \"${DOXYFILE}\"
INPUT = \"${HEADER}\"
OUTPUT_DIRECTORY = \"${WORK_DIR}/out\"
USE_MDFILE_AS_MAINPAGE =
GENERATE_QHP = NO
HAVE_DOT = NO
")
execute_process(COMMAND ${DOXYGEN} ${WORK_DIR}/Doxyfile WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "pass")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a fully documented header fails the reference's build:\n${out}\n${err}")
  endif()
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "${HEADER} passes the reference's build, but should fail with \"${EXPECT}\"")
  endif()
  string(FIND "${err}" "${EXPECT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the reference's build fails on ${HEADER} without saying \"${EXPECT}\":\n${err}")
  endif()
endif()
