# Fails when a program needs a library it must not: run as
#   cmake -DPROGRAM=<file> -DFORBIDDEN=<regex> -P linked-libraries.cmake
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT libraries MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd could not list the libraries of ${PROGRAM}:\n${libraries}")
endif()
if(libraries MATCHES "${FORBIDDEN}")
  message(FATAL_ERROR "${PROGRAM} needs a library matching ${FORBIDDEN}:\n${libraries}")
endif()
