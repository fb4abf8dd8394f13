# Bytes that are no part of any token: NUL and the other control
# characters are skipped, a byte above 127 ends a word.
printf '#declare\000Nul_Between = texture { }\r\n#declare Gr\374n = texture { }\r\n#declare \344Leading = texture { }\r\n#declare Tab\tEnd = texture { }\r\n#declare Cr_Lf = texture { }\r\n' > bytes.inc
