/*
 * Reports an output that would overwrite the source photo as a usage error, giving exit status 2.
 */
#include "cli/output_checks.h"

#include "cli/cli.h"
#include "util/error.h"
#include "util/file_identity.h"

namespace bordalys::cli {

void refuseSourceAsOutput(const QString& photo, const QString& output) {
    try {
        refuseOverwritingSource(photo, output);
    } catch (const Error& e) {
        throw UsageError(e.message());
    }
}

} // namespace bordalys::cli
