#pragma once

// Warnings are faults in the GUI tests: a binding error or a TypeError in QML prints a warning and
// carries on, so a view can look right while part of it never ran.
namespace WarningPolicy {

// Makes every warning of the current test function a failure, except the few that Qt itself prints
// in this test setting, listed with the reason each is harmless.
void failOnUnexpectedWarnings();

}   // namespace WarningPolicy
