# cmake -DOUTPUT=file.cpp -DPROGRAMS="name;..." -DDIR=folder -P embed_programs.cmake
# Writes z80test::program(name) returning the bytes of DIR/name.bin.
set(body "")
foreach(name ${PROGRAMS})
  file(READ ${DIR}/${name}.bin hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "    if (name == \"${name}\") {\n        static const std::vector<uint8_t> bytes = {${bytes}};\n        return bytes;\n    }\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from the assembled test programs.\n#include \"test_images.h\"\n\n#include <stdexcept>\n\nnamespace z80test {\n\nconst std::vector<uint8_t>& program(const std::string& name) {\n${body}    throw std::runtime_error(\"no test program \" + name);\n}\n\n}  // namespace z80test\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
