# The board programs whose board is not built yet link this in its place: its
# objects define the game object, the settings object and UpdateControls that
# the glue calls (an object library, so they are always linked).
add_library(braxplaceholder OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/Placeholder/PlaceholderBoard.cpp)
target_link_libraries(braxplaceholder PUBLIC braxlibs)
