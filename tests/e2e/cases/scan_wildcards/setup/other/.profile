#declare T_Profile = texture { pigment { Red } }
