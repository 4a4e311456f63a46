# The Z80 games' test images come from the boards' test-support library.
target_link_libraries(make-demo-disc PRIVATE boardsz80_testimages)
