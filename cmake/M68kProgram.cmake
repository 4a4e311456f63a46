# tak_m68k_program(<name> LINKER_SCRIPT <file> SOURCES <.c and .S files...>
#                  [SECTIONS <sections of the image...>] [CFLAGS <flags...>])
#
# Builds a freestanding 68000 program of our own at build time with Debian's
# m68k-linux-gnu-gcc and binutils (no C library, no libgcc: 16-bit products
# and shifts only), links it with the linker script, and copies the listed
# sections (default .vectors .text .data) into a raw image that starts at
# address 0: ${CMAKE_CURRENT_BINARY_DIR}/<name>/<name>.bin.
#
# A static library target <name> embeds the image for host code:
#     extern "C" const unsigned char <name>_image[], <name>_image_end[];
find_program(TAK_M68K_GCC m68k-linux-gnu-gcc REQUIRED)
find_program(TAK_M68K_LD m68k-linux-gnu-ld REQUIRED)
find_program(TAK_M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)

function(tak_m68k_program name)
  cmake_parse_arguments(P "" "LINKER_SCRIPT" "SOURCES;SECTIONS;CFLAGS" ${ARGN})
  if(NOT P_SECTIONS)
    set(P_SECTIONS .vectors .text .data)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(MAKE_DIRECTORY ${dir})
  get_filename_component(script ${P_LINKER_SCRIPT} ABSOLUTE)

  set(objects)
  foreach(source ${P_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(base ${source} NAME)
    set(object ${dir}/${base}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${TAK_M68K_GCC} -m68000 -O2 -ffreestanding -fno-builtin -nostdlib
              -fomit-frame-pointer -Wall -Wextra -Werror -Wa,--noexecstack ${P_CFLAGS}
              -MD -MF ${object}.d -c ${path} -o ${object}
      DEPENDS ${path}
      DEPFILE ${object}.d
      COMMENT "Building 68000 object ${base} of ${name}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()

  set(sectionFlags)
  foreach(section ${P_SECTIONS})
    list(APPEND sectionFlags -j ${section})
  endforeach()
  set(elf ${dir}/${name}.elf)
  set(image ${dir}/${name}.bin)
  add_custom_command(OUTPUT ${elf} ${image}
    COMMAND ${TAK_M68K_LD} -T ${script} -z noexecstack -o ${elf} ${objects}
    COMMAND ${TAK_M68K_OBJCOPY} -O binary ${sectionFlags} ${elf} ${image}
    DEPENDS ${objects} ${script}
    COMMENT "Linking 68000 program ${name}"
    VERBATIM)

  string(MAKE_C_IDENTIFIER ${name} symbol)
  set(embed ${dir}/${name}_image.cpp)
  file(WRITE ${embed}.in
    "// Generated: the 68000 program ${name} as bytes for host code.\n"
    "asm(\".section .rodata\\n.balign 16\\n.global ${symbol}_image\\n${symbol}_image:\\n\"\n"
    "    \".incbin \\\"${image}\\\"\\n.global ${symbol}_image_end\\n${symbol}_image_end:\\n.previous\\n\");\n")
  configure_file(${embed}.in ${embed} COPYONLY)
  set_source_files_properties(${embed} PROPERTIES OBJECT_DEPENDS ${image})
  add_library(${name} STATIC ${embed})
endfunction()
