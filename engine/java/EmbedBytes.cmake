# Writes a C++ source defining a byte array with the contents of a file.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DHEADER=engine/java/X.h -DSYMBOL=NAME -P EmbedBytes.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\nnamespace engine {\n\n"
     "extern const unsigned char ${SYMBOL}[] = {\n  ${bytes}\n};\n"
     "extern const size_t ${SYMBOL}_SIZE = sizeof(${SYMBOL});\n\n}  // namespace engine\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
