/*
 * Builds each kind of answer from its status and just the payload that kind needs. Failure texts
 * carry their own separator, " got " or ": ", so the console can print them straight after the
 * command line.
 */
#include "engine/automation/CommandResult.h"

namespace engine {

CommandResult CommandResult::Ok(std::string detail) {
    return CommandResult(Status::Ok, std::move(detail));
}

CommandResult CommandResult::Got(std::string actual) {
    return CommandResult(Status::Failed, " got " + actual);
}

CommandResult CommandResult::Error(std::string reason) {
    return CommandResult(Status::Failed, ": " + reason);
}

CommandResult CommandResult::Unavailable() {
    return CommandResult(Status::Unavailable, {});
}

CommandResult CommandResult::Quit(int code) {
    CommandResult r(Status::Quit, {});
    r.code_ = code;
    return r;
}

CommandResult CommandResult::Wait(Poll poll) {
    CommandResult r(Status::Waiting, {});
    r.poll_ = std::move(poll);
    return r;
}

}  // namespace engine
