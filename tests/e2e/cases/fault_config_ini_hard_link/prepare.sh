# The configuration file under a second name in the run directory.
ln "$BIN/swatcher.ini" settings.ini
