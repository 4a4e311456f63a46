# The 6809 boards' test programs on the demo disc.
target_link_libraries(make-demo-disc PRIVATE boards6809_testprograms)
