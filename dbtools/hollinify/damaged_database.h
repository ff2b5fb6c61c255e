#pragma once
// A database that did not load whole is saved only when the player has said that what did not
// load may go: the summary of what is missing is shown before anything else is done, and the
// save needs a second, explicit OK that names what it drops. A script's --yes alone never saves
// such a database; --yes with --accept-loss does.

#include "dbtools/common/load_report.h"
#include "dbtools/hollinify/driver.h"

// The switch with which --yes saves a database that did not load whole.
inline constexpr const char* accept_loss_switch = "--accept-loss";

// Shows what did not load, when anything did not. True when the run must stop here, having said
// which switch accepts the loss: --yes without --accept-loss.
bool stop_for_losses(const LoadReport& report, const SaveDecision& decision);

// Asked once the save is confirmed: true when the database may be saved. A whole database may; a
// damaged one with --accept-loss, else after OK to a second question that names what the save
// drops.
bool losses_accepted(const LoadReport& report, const SaveDecision& decision);
