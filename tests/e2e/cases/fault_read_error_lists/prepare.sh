# A list file that cannot be read (EIO) gives nothing and no scene.
mv good.lst "$BIN/"
ln -s /proc/self/mem "$BIN/bad.lst"
