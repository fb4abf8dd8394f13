chmod a-w a.pov b.ini
