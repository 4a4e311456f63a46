target_link_libraries(make-demo-disc PRIVATE gras_content)
