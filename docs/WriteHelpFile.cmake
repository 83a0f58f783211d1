# Writes the Qt help file from the index Doxygen wrote (QHP: the index.qhp,
# QCH: the .qch to write, GENERATOR: Qt's qhelpgenerator). Doxygen gives a
# class the help id "Tarvo::QtUi::KyMainWindow_" and a member the id of the
# member with its page anchor; Qt Creator's F1 asks for the plain qualified
# names, so the ids are made those before the help file is written.
file(READ ${QHP} index)
string(REGEX REPLACE " id=\"([^\"]*)_a[0-9a-f]+\"" " id=\"\\1\"" index "${index}")
string(REGEX REPLACE " id=\"([^\"]*)_\"" " id=\"\\1\"" index "${index}")
file(WRITE ${QHP} "${index}")
execute_process(COMMAND ${GENERATOR} ${QHP} -o ${QCH}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qhelpgenerator failed (${rc}):\n${out}\n${err}")
endif()
