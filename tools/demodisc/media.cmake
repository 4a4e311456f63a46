# The bonus media and previews read the game table (names, short codes,
# clip counts, preview members).
target_link_libraries(make-demo-disc PRIVATE frontend)
