# The later 68000 programs' shared planes: colour map, gapped palette, alpha
# plane, column-major play field, shadow plane and the shadowed motion objects.
tak_test(braxlibs_kelp_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/KelpPlanes_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/ShadowSprites_test.cpp
  LIBS braxlibs)
