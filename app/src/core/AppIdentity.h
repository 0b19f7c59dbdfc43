#pragma once

// Organisation, application name and version, which also place the preferences file
// ($XDG_CONFIG_HOME/Kolavia/kolavia.conf). Called by main() and by every test before anything reads
// preferences.
void configureApplicationIdentity();
