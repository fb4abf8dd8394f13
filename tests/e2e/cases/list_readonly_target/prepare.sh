chmod a-w names.lst
