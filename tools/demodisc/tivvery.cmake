target_link_libraries(make-demo-disc PRIVATE tivvery_content)
