# Reading /proc/self/mem from its start fails with EIO: a source file and
# the configuration file that cannot be read (the links lie outside the run
# directory, whose files are compared).
ln -s /proc/self/mem "$BIN/bad.inc"
ln -s /proc/self/mem "$BIN/swatcher.ini"
