// The demo disc: built by make-demo-disc from content the project makes.
//
// To add content, put a file of your own in tools/demodisc/ (every .cpp here
// is compiled into make-demo-disc; a <name>.cmake file beside it may add link
// libraries to the make-demo-disc target) and register a function:
//
//     #include "demo_disc.h"
//     DEMO_DISC_CONTENT(icons)
//     {
//         disc.file("ICONS/LIST.ICO", makeListIcon());
//         disc.archive("main.sr").add("plinset.dat", plinsetTestProgram());
//     }
//
// Contributions run in the order of their names. Archives collect members
// from every contribution and are written into DATA when all have run.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "disc_builder.h"

namespace demodisc {

class DemoDisc {
public:
    explicit DemoDisc(testsupport::DiscBuilder& builder) : builder_(builder) {}

    // The archive DATA/<NAME> (name case as the programs open it); created
    // empty on first use.
    testsupport::ArchiveWriter& archive(const std::string& name);
    // `relative` uses '/' between components, e.g. "ICONS/LIST.ICO".
    void file(const std::string& relative, const std::vector<uint8_t>& bytes);
    void folder(const std::string& relative);

    // Writes the collected archives.
    void finish();
    // The collected archives by name (upper case).
    const std::map<std::string, testsupport::ArchiveWriter>& archives() const { return archives_; }

private:
    testsupport::DiscBuilder& builder_;
    std::map<std::string, testsupport::ArchiveWriter> archives_;
};

using Contribution = void (*)(DemoDisc& disc);

struct Registration {
    Registration(const char* name, Contribution contribution);
};

// Runs every registered contribution in name order, then finish().
void buildDemoDisc(DemoDisc& disc);

}  // namespace demodisc

#define DEMO_DISC_CONTENT(id)                                                              \
    static void demoDiscContent_##id(demodisc::DemoDisc& disc);                           \
    static const demodisc::Registration demoDiscRegistration_##id(#id, demoDiscContent_##id); \
    static void demoDiscContent_##id([[maybe_unused]] demodisc::DemoDisc& disc)
