-- Parameters 10 and 11 as the approvals and red reversals of the income and expense documents
-- work: the money is entered first and saved in one step with the approval or reversal, so a
-- cancelled money form approves (or reverses) nothing; a reversal moves back only the money
-- its approval moved.
UPDATE Sysbase SET Note = '1:其他收入、其他费用审核及红冲时先填收款单或付款单，保存时一并审核或红冲，取消则不审核、不红冲；红冲只退回审核时收付的金额；其他:不打开'
 WHERE SysID = 10;
UPDATE Sysbase SET Note = '1:费用申请、费用报销审核及红冲时先填付款单，保存时一并审核或红冲，取消则不审核、不红冲；红冲只退回审核时付出的金额；其他:不打开'
 WHERE SysID = 11;
