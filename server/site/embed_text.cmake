# Writes a C++ source that holds a text file as a string constant:
#   cmake -DIN=file -DOUT=file.cpp -DNAME=symbol -P embed_text.cmake
file(READ ${IN} content)
string(FIND "${content}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's closing delimiter")
endif()
file(WRITE ${OUT} "// Generated from ${IN}.\n#include <string_view>\nnamespace dh::server::site {\nextern const std::string_view ${NAME};\nconst std::string_view ${NAME} = R\"embedded(${content})embedded\";\n}\n")
