// The disc's folders and the archives every program opens, present even
// while no contribution puts members into them.
#include "demo_disc.h"

DEMO_DISC_CONTENT(layout)
{
    for (const char* folder : {"DATA", "ICONS", "PICTURES", "FRAMES", "MOVIES"})
        disc.folder(folder);
    disc.archive("main.sr");
    disc.archive("previews.sr");
}
