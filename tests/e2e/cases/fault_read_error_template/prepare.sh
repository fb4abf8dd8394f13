# A template that cannot be read (EIO): the old pair stays as it was.
ln -s /proc/self/mem "$BIN/bad.pov"
