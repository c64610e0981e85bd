# The texts of the program and of both resource libraries come from one list,
# resources/local_texts.txt. Configuring turns it into the program's table
# (generated/texts/local_texts.h, Text::<name> with id and English default)
# and each language's string table (generated/<language>/strings.rc); a
# change to the list or the script configures again on the next build.
find_program(SETUP_PYTHON3 python3 REQUIRED)
set(SETUP_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(SETUP_TEXT_LIST ${CMAKE_SOURCE_DIR}/resources/local_texts.txt)
set(SETUP_TEXT_SCRIPT ${CMAKE_SOURCE_DIR}/resources/make_local_texts.py)
execute_process(
    COMMAND ${SETUP_PYTHON3} ${SETUP_TEXT_SCRIPT} ${SETUP_TEXT_LIST} ${SETUP_GENERATED_DIR}
    RESULT_VARIABLE texts_result)
if(NOT texts_result EQUAL 0)
    message(FATAL_ERROR "resources/local_texts.txt could not be turned into the text tables")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SETUP_TEXT_LIST} ${SETUP_TEXT_SCRIPT})
